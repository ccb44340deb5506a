#include "tid.h"

std::tm LokalTid()
{
    const std::time_t naa = std::time(nullptr);
    std::tm tid{};
#ifdef _WIN32
    localtime_s(&tid, &naa);
#else
    localtime_r(&naa, &tid);
#endif
    return tid;
}
