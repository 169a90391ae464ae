#include "app/Publisher.h"

namespace tvx {

// Only this file sees the build's address, so changing it recompiles nothing else.
const wchar_t kNewsBulletinAddress[] = TVX_NEWS_URL;

}  // namespace tvx
