#!/usr/bin/env node
// Runs one program of the browser build's module under node, headless, as
// the native programs run with PC_FRONTEND=headless:
//   node web/node_run.js SITE_DIR PROGRAM [ARGS...]
// with the PC_ settings taken from the environment. The C: drive is a folder
// in memory; PC_SCREEN_OUT names a host file, written from the run's own.
// Exits with the program's status.
"use strict";
const fs = require("fs");
const vm = require("vm");
const path = require("path");

const [site, program, ...args] = process.argv.slice(2);
if (!site || !program) {
  console.error("usage: node_run.js SITE_DIR PROGRAM [ARGS...]");
  process.exit(2);
}
const env = { PC_FRONTEND: "headless" };
for (const [name, value] of Object.entries(process.env)) if (name.startsWith("PC_")) env[name] = value;
// A script from a host file goes in whole: the run's files are not the host's.
if (env.PC_KEYS && env.PC_KEYS.startsWith("@")) env.PC_KEYS = fs.readFileSync(env.PC_KEYS.slice(1), "utf8");
const screenOut = env.PC_SCREEN_OUT;
if (screenOut) env.PC_SCREEN_OUT = "/screen" + path.extname(screenOut);

globalThis.Module = {
  wasmBinary: fs.readFileSync(path.join(site, "suite.wasm")),
  pcEnv: env,
  print: (line) => process.stdout.write(line + "\n"),
  printErr: (line) => process.stderr.write(line + "\n"),
  onRuntimeInitialized() {
    Module.callMain([program, ...args]);
  },
  onProgramEnd(status) {
    if (screenOut) {
      try {
        fs.writeFileSync(screenOut, Module.FS.readFile(env.PC_SCREEN_OUT));
      } catch (e) {
        console.error(`node_run: no screen was written (${e.message})`);
      }
    }
    process.exitCode = status;
  },
};
// In the global scope, where the module looks for the Module object given to it.
globalThis.require = require;
globalThis.__dirname = path.resolve(site);
const script = path.resolve(site, "suite.js");
vm.runInThisContext(fs.readFileSync(script, "utf8"), { filename: script });
