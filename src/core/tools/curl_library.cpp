/*
 * Loads libcurl at run time on the first call to get, binds the nine functions the FTP session
 * uses and runs libcurl's global initialisation once. Every later call returns that same result
 * without trying again, and a failure keeps its reason for any caller that asks.
 */
#include "core/tools/curl_library.h"

#include <QLibrary>

#include <type_traits>

namespace velvane {

const CurlLibrary* CurlLibrary::get(QString* why)
{
    // Static, so callers after a failed first attempt still get the reason.
    static QString problem;
    static const CurlLibrary* loaded = [] () -> const CurlLibrary* {
        // Static, so the library stays loaded while the resolved pointers are in use. The 4 asks
        // QLibrary for that major version of the file.
        static QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load()) {
            problem = library.errorString();
            return nullptr;
        }
        static CurlLibrary lib;
        bool all = true;
        // Every name is tried even after a miss, so problem names the last function that failed to
        // resolve.
        auto resolve = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            if (!function) {
                all = false;
                problem = QStringLiteral("%1: %2").arg(QString::fromLatin1(name), library.errorString());
            }
        };
        resolve(lib.global_init, "curl_global_init");
        resolve(lib.easy_init, "curl_easy_init");
        resolve(lib.easy_cleanup, "curl_easy_cleanup");
        resolve(lib.easy_reset, "curl_easy_reset");
        resolve(lib.easy_setopt, "curl_easy_setopt");
        resolve(lib.easy_perform, "curl_easy_perform");
        resolve(lib.easy_getinfo, "curl_easy_getinfo");
        resolve(lib.slist_append, "curl_slist_append");
        resolve(lib.slist_free_all, "curl_slist_free_all");
        if (!all)
            return nullptr;
        // Runs only after all nine functions have resolved, since global_init is one of them.
        if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            problem = QStringLiteral("curl_global_init");
            return nullptr;
        }
        return &lib;
    }();
    if (!loaded && why)
        *why = problem;
    return loaded;
}

} // namespace velvane
