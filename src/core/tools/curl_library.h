#pragma once

#include <QString>

#include <curl/curl.h>

namespace velvane {

// The libcurl functions the FTP session calls, loaded when the first session
// starts: linked into the program, libcurl and the two dozen libraries it
// brings would be loaded and bound at every start-up.
struct CurlLibrary {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;

    // Loaded and initialised once; null when it cannot be, with the reason.
    static const CurlLibrary* get(QString* why = nullptr);
};

} // namespace velvane
