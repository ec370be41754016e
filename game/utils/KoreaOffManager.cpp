#include "game/utils/KoreaOffManager.h"

#include "runtime/Device.h"
#include "runtime/Runtime.h"

#include <cctype>
#include <string>

namespace game {

bool KoreaOffManager::isKorea() {
    if (isKorea_)
        return true;
    std::string language = rt::Runtime::current().device().language();
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return language == "ko";
}

} // namespace game
