#!/usr/bin/env node
// Serves the browser build's site folder on 127.0.0.1 (any static web server
// does as well): node web/serve_site.js SITE_DIR [PORT]. Port 0, or none,
// takes a free one; the address is printed on the first line.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".pas": "text/plain; charset=utf-8",
  ".inc": "text/plain; charset=utf-8",
};

// Starts serving `root`; resolves to the server once it listens.
function serveSite(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let file = path.normalize(path.join(base, decodeURIComponent(url.pathname)));
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (file === base || url.pathname.endsWith("/")) file = path.join(file, "index.html");
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { "content-type": "text/plain" }).end("not found\n");
        return;
      }
      response.writeHead(200, {
        "content-type": kTypes[path.extname(file)] || "application/octet-stream",
        "cache-control": "no-cache",
      });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

module.exports = { serveSite };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error("usage: serve_site.js SITE_DIR [PORT]");
    process.exit(2);
  }
  serveSite(root, Number(port || 0)).then((server) => {
    console.log(`http://127.0.0.1:${server.address().port}/`);
  });
}
