// Velvane design view page script: opens the one function body the files share (closed by close.js).
(function () {
'use strict';
if (window.__velvane) return;
