#include "QtHttp.h"

namespace quorvex {

HttpResponse qtHttpGet(const std::string&, const std::string&)
{
    return {};
}

} // namespace quorvex
