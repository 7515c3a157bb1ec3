// The libcurl calls the program makes, defined here under libcurl's own names: the first call
// that needs the library loads it (libcurl.so.4) and forwards to it. The program is linked
// without libcurl, so its start does not load it and the dozen libraries it depends on; the
// first exchange, on a worker thread, does. These names are not exported from the program, so
// the loaded library keeps calling its own functions.
#define CURL_DISABLE_TYPECHECK // plain declarations: the definitions below match them
#include <curl/curl.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>

// The two variadic entry points keep libcurl's signature, whose last named parameter is an enum
// (passed as an int on every ABI this runs on); clang warns about that for va_start.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

struct Api {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    time_t (*getdate)(const char*, const time_t*) = nullptr;
};

std::atomic<long> globalFlags{CURL_GLOBAL_DEFAULT};

template <typename F> bool resolve(void* library, const char* name, F& into) {
    into = reinterpret_cast<F>(dlsym(library, name));
    return into != nullptr;
}

// Loaded once, by whichever thread first needs it; nullptr when the library is missing (every
// exchange then fails, as with no network).
const Api* api() {
    static Api loaded;
    static const Api* ready = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            std::fprintf(stderr, "Nimbolt: cannot load %s: %s\n", kLibrary, dlerror());
            return;
        }
        Api a;
        if (!resolve(library, "curl_global_init", a.globalInit) ||
            !resolve(library, "curl_easy_init", a.easyInit) ||
            !resolve(library, "curl_easy_setopt", a.easySetopt) ||
            !resolve(library, "curl_easy_perform", a.easyPerform) ||
            !resolve(library, "curl_easy_cleanup", a.easyCleanup) ||
            !resolve(library, "curl_easy_getinfo", a.easyGetinfo) ||
            !resolve(library, "curl_slist_append", a.slistAppend) ||
            !resolve(library, "curl_slist_free_all", a.slistFreeAll) ||
            !resolve(library, "curl_getdate", a.getdate)) {
            std::fprintf(stderr, "Nimbolt: %s lacks an entry point it needs\n", kLibrary);
            return;
        }
        if (a.globalInit(globalFlags.load()) != CURLE_OK) {
            std::fprintf(stderr, "Nimbolt: %s did not start\n", kLibrary);
            return;
        }
        loaded = a;
        ready = &loaded;
    });
    return ready;
}

} // namespace

extern "C" {

// Remembers the flags for the load; the library starts with them when it is first needed.
CURLcode curl_global_init(long flags) {
    globalFlags.store(flags);
    return CURLE_OK;
}

CURL* curl_easy_init(void) {
    const Api* a = api();
    return a ? a->easyInit() : nullptr;
}

// The one argument after the option is a long, an object or function pointer or a curl_off_t,
// as the option's number range says; it is passed on as that type.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    const Api* a = api();
    if (!a || !handle)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = a->easySetopt(handle, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = a->easySetopt(handle, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = a->easySetopt(handle, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = a->easySetopt(handle, option, va_arg(args, curl_off_t));
    else
        result = a->easySetopt(handle, option, va_arg(args, void*));
    va_end(args);
    return result;
}

CURLcode curl_easy_perform(CURL* handle) {
    const Api* a = api();
    return a && handle ? a->easyPerform(handle) : CURLE_FAILED_INIT;
}

void curl_easy_cleanup(CURL* handle) {
    if (const Api* a = api(); a && handle)
        a->easyCleanup(handle);
}

// Every piece of information is written through the one pointer after the name.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    const Api* a = api();
    if (!a || !handle)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    const CURLcode result = a->easyGetinfo(handle, info, va_arg(args, void*));
    va_end(args);
    return result;
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    const Api* a = api();
    return a ? a->slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
    if (!list)
        return; // nothing to free, and no reason to load the library for it
    if (const Api* a = api())
        a->slistFreeAll(list);
}

time_t curl_getdate(const char* text, const time_t* unused) {
    const Api* a = api();
    return a ? a->getdate(text, unused) : -1;
}

} // extern "C"
