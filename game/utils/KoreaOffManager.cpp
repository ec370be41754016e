/*
 * Answers from the run's stored flag first and otherwise compares the device language, lower-cased
 * so that "KO" counts as "ko".
 */
#include "game/utils/KoreaOffManager.h"

#include "game/framework/Framework.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"

#include <cctype>
#include <string>

namespace game {

KoreaOffManager::State& KoreaOffManager::state() {
    return Framework::current().slot<State>();
}

bool KoreaOffManager::isKorea() {
    if (state().isKorea_)
        return true;
    std::string language = rt::Runtime::current().device().language();
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behaviour.
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return language == "ko";
}

} // namespace game
