// Building the two key tables from their defined rows; used once by
// KeyTables.cpp, which keeps the result for the life of the process.
#pragma once

#include <array>

#include "device/KeyTables.h"

namespace qv {

using KeyTable = std::array<TKeyboardInfoTable, kKeyTableSize>;

KeyTable BuildStandardKeyTable();
KeyTable BuildExtendedKeyTable();

} // namespace qv
