// The local date and time, the same on every platform.
#pragma once

#include <ctime>

// The local date and time now.
std::tm LokalTid();
