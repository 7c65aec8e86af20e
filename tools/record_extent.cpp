// tools/record_extent.cpp: prints how many bytes Keyzone's data records take, laid out as
// every loader lays them out (each on paragraphs of its own, in the order of their names).
// The DOS build reports it beside its segments' sizes, since the records go in memory
// that DOS gives at run time, which no linker map shows. The linker brings in the
// program's objects (see tools/CMakeLists.txt), so that every record registers; none runs.
#include <cstdio>

#include "platform/loader.h"

int main()
{
    SetProgramDataArea(ProgramDataSegment, HeapSegment);
    std::printf("%u %d\n", static_cast<unsigned>(ProgramDataExtent().bytes), DataRecordCount());
    return 0;
}
