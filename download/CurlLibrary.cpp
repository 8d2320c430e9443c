/*
 * Opens libcurl at run time and fills the function pointers the getter calls. System hands out one
 * shared copy, while Load makes a new one on each call.
 */
#include "CurlLibrary.h"

const CurlLibrary* CurlLibrary::System(QString* failure)
{
    return LoadedOnce<CurlLibrary>(failure);
}

std::unique_ptr<const CurlLibrary> CurlLibrary::Load(const char* name, QString* failure)
{
    return LoadDynamicLibrary([name] {
        auto made = std::make_unique<CurlLibrary>(Key{});
        // The handle lives in the object that holds the pointers into it, so the functions stay
        // valid exactly as long as that object does.
        made->FLibrary = DynamicLibrary::Open(name);
        const DynamicLibrary& curl = made->FLibrary;
        // Each name here needs a matching member in CurlLibrary.h. A function the getter starts
        // calling must be added in both places.
        ZARN_RESOLVE(curl, *made, curl_easy_init);
        ZARN_RESOLVE(curl, *made, curl_easy_cleanup);
        ZARN_RESOLVE(curl, *made, curl_easy_setopt);
        ZARN_RESOLVE(curl, *made, curl_easy_perform);
        ZARN_RESOLVE(curl, *made, curl_easy_getinfo);
        ZARN_RESOLVE(curl, *made, curl_easy_strerror);
        ZARN_RESOLVE(curl, *made, curl_free);
        ZARN_RESOLVE(curl, *made, curl_slist_append);
        ZARN_RESOLVE(curl, *made, curl_slist_free_all);
        ZARN_RESOLVE(curl, *made, curl_url);
        ZARN_RESOLVE(curl, *made, curl_url_cleanup);
        ZARN_RESOLVE(curl, *made, curl_url_get);
        ZARN_RESOLVE(curl, *made, curl_url_set);
        return std::unique_ptr<const CurlLibrary>(std::move(made));
    }, failure);
}
