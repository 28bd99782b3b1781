// Velvane design view page script: closes the function body opened by open.js.
})();
