// Must not compile: the euro sign has no byte in code page 850.
#include "text/cp850.h"

constexpr CountedString Price = "12 €"_cp;
