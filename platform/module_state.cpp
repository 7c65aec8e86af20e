// platform/module_state.cpp: the list of the rooms' clear steps.
#include "platform/module_state.h"

#include <vector>

namespace {

std::vector<void (*)()>& ClearSteps()
{
    static std::vector<void (*)()> steps;  // built during static initialisation, before main
    return steps;
}

}  // namespace

ModuleStateReset::ModuleStateReset(void (*clear)())
{
    ClearSteps().push_back(clear);
}

void ClearAllModuleState()
{
    for (auto* clear : ClearSteps()) clear();
}
