#pragma once
// libcurl, opened with dlopen when the first retrieval starts instead of
// being linked: linked, it and the libraries it stands on (TLS, Kerberos,
// LDAP, SSH, HTTP/2, some thirty) would be mapped and relocated at every
// start of the program. Only the functions the getter calls are resolved.

#include "core/DynamicLibrary.h"

#include <curl/curl.h>

#include <QString>

#include <memory>

class CurlLibrary {
    struct Key {};

public:
    // Debian's runtime library (libcurl4).
    static constexpr const char* SystemName = "libcurl.so.4";

    // The system's library, opened on the first call (from any thread) and
    // kept until exit; null when it cannot be opened or lacks a function,
    // with the reason in failure on every call.
    static const CurlLibrary* System(QString* failure = nullptr);

    // Opens name and resolves every function below; null with the reason
    // in failure when that fails, and nothing stays open then.
    static std::unique_ptr<const CurlLibrary> Load(const char* name, QString* failure = nullptr);

    explicit CurlLibrary(Key) {}
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    // Variadic: numbers go as long, sizes as curl_off_t where libcurl
    // wants those, callbacks and data as pointers.
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
    decltype(&::curl_free) curl_free = nullptr;
    decltype(&::curl_slist_append) curl_slist_append = nullptr;
    decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;
    decltype(&::curl_url) curl_url = nullptr;
    decltype(&::curl_url_cleanup) curl_url_cleanup = nullptr;
    decltype(&::curl_url_get) curl_url_get = nullptr;
    decltype(&::curl_url_set) curl_url_set = nullptr;

private:
    DynamicLibrary FLibrary;
};
