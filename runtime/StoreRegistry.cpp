/*
 * Maps store names to files in one folder and creates each LocalStore at its first open. The
 * stores share writer_, to which open passes a pointer, so the destructor can drain their pending
 * writes in one call before it retries the failed ones.
 */
#include "runtime/StoreRegistry.h"

#include "runtime/Log.h"

#include <SDL.h>
#include <cstdint>

namespace rt {

namespace fs = std::filesystem;

namespace {

// File names are limited to 255 bytes on common file systems; this leaves room for the
// ".store", ".tmp" and ".unreadable-…" suffixes.
constexpr std::size_t kMaxEncodedLength = 160;

// FNV-1a, 64 bits. The result becomes part of a file name, so it must be the same in each run,
// which std::hash does not promise.
std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// '%' and '~' are left out because fileNameFor uses them as its own marks.
bool keptAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

} // namespace

StoreRegistry::StoreRegistry(fs::path folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec)
        Log::error("stores: cannot create folder " + folder_.string() + ": " + ec.message());
}

StoreRegistry::~StoreRegistry() {
    // Only after the drain does owesWrite show which writes failed.
    writer_.drain();
    for (auto& [name, store] : stores_)
        if (store->owesWrite())
            store->flush();
}

fs::path StoreRegistry::defaultFolder(const std::string& org, const std::string& app) {
    if (char* path = SDL_GetPrefPath(org.c_str(), app.c_str())) {
        // Copied first, because SDL_free releases the string SDL allocated.
        fs::path folder(path);
        SDL_free(path);
        return folder;
    }
    Log::warning(std::string("stores: no per-user data folder (") + SDL_GetError() + "); using ./data");
    return fs::path("data");
}

std::string StoreRegistry::fileNameFor(const std::string& name) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A leading dot would make a hidden file, and "." or ".." mean folders.
        if (keptAsIs(c) && !(i == 0 && c == '.')) {
            encoded += static_cast<char>(c);
        } else {
            // A slash becomes %2F, so "a/b" gives "a%2Fb.store".
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0xF];
        }
    }
    if (encoded.size() > kMaxEncodedLength) {
        const std::uint64_t hash = fnv1a(name);
        std::string tail = "~";
        for (int shift = 60; shift >= 0; shift -= 4)
            tail += hex[(hash >> shift) & 0xF];
        // The tail has 17 characters, '~' and 16 hex digits, so 143 of the encoded name remain and
        // the sum is 160 again.
        encoded.resize(kMaxEncodedLength - tail.size());
        encoded += tail;
    }
    // A lone '%' never comes out of the escaping, so the empty name cannot collide with another.
    if (encoded.empty())
        encoded = "%";
    return encoded + ".store";
}

LocalStore& StoreRegistry::open(const std::string& name) {
    auto it = stores_.find(name);
    if (it == stores_.end())
        it = stores_.emplace(name, std::make_unique<LocalStore>(name, folder_ / fileNameFor(name), &writer_))
                 .first;
    return *it->second;
}

bool StoreRegistry::flushAll() {
    bool ok = true;
    // flush stands left of && so that one failure does not keep later stores from being flushed.
    for (auto& [name, store] : stores_)
        ok = store->flush() && ok;
    return ok;
}

} // namespace rt
