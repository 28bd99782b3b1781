// Velvane design view page script: search in the page.
// Loaded as one function body with the other files (see web_design_view.cpp);
// names declared here are shared with them.

// The page's own search selects the match it finds (and scrolls to it), so
// the next search goes on from there and typing replaces it; the browser's
// find-in-page only highlights, and does not reliably leave its match
// selected when it ends. When nothing is found the selection stays.
V.find = function (text, backwards, matchCase) {
    const kept = saveSelection();
    let found = false;
    try {
        found = window.find(String(text), !!matchCase, !!backwards, true, false, false, false);
    } catch (e) {
        found = false;
    }
    if (!found) restoreSelection(kept);
    return found;
};
