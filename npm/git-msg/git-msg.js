#!/usr/bin/env node
// git-msg's launcher. npm installs, of the optional dependencies, only the
// platform package whose "os" and "cpu" match this machine; this finds its
// binary and runs it in this process's place, as far as Node.js allows: the
// same arguments, standard streams and process group, and its exit status
// or signal handed on. GIT_MSG_BINARY names another binary to run.
//
// The Linux binaries are linked statically, the C library included, so one
// package per CPU runs on glibc and musl systems alike: no "libc" field.
'use strict';

const childProcess = require('child_process');
const os = require('os');
const path = require('path');

const packages = {
  'linux arm64': '@git-msg/linux-arm64',
  'linux x64': '@git-msg/linux-x64',
  'win32 x64': '@git-msg/win32-x64',
};

function fail(message) {
  process.stderr.write(`git-msg: ${message}\n`);
  process.exit(1);
}

function binaryPath() {
  const override = process.env.GIT_MSG_BINARY;
  if (override) return override;
  const platform = `${process.platform} ${process.arch}`;
  const name = packages[platform];
  if (!name) {
    fail(`no build for ${process.platform}-${process.arch}; there is one for ` +
      `${Object.keys(packages).map((key) => key.replace(' ', '-')).join(', ')}`);
  }
  let manifest;
  try {
    manifest = require.resolve(`${name}/package.json`);
  } catch {
    fail(`${name} is not installed: npm leaves it out with --omit=optional ` +
      '(or --no-optional); install git-msg again without it');
  }
  return path.join(path.dirname(manifest), process.platform === 'win32' ? 'git-msg.exe' : 'git-msg');
}

const binary = binaryPath();
// The terminal sends Ctrl-C's SIGINT (and SIGQUIT) to the whole foreground
// process group, the binary included, which puts the terminal back and
// ends; the launcher only outlives it to hand its end on. SIGTERM and SIGHUP
// may be meant for the launcher alone (a hook runner ending it), so they go
// on to the binary; a second copy of a signal the binary is handling
// already waits, blocked, and changes nothing.
const forwarded = ['SIGTERM', 'SIGHUP'];
const waited = ['SIGINT', 'SIGQUIT'];
const ignore = () => {};
let child;
const forward = (signal) => child.kill(signal);
for (const signal of waited) process.on(signal, ignore);
for (const signal of forwarded) process.on(signal, forward);

// No shell: the arguments reach the binary as given, on Windows quoted
// for its command line by Node.js.
child = childProcess.spawn(binary, process.argv.slice(2), {
  argv0: 'git-msg',
  stdio: 'inherit',
});

child.on('error', (error) => {
  fail(`cannot run ${binary}: ${error.message}`);
});

child.on('exit', (code, signal) => {
  for (const name of forwarded) process.removeListener(name, forward);
  for (const name of waited) process.removeListener(name, ignore);
  if (signal) {
    // With no listener left, the signal's default action ends this process
    // as it ended the binary. Should it survive (a signal ignored since
    // before Node.js started), the shell's convention stands in.
    process.kill(process.pid, signal);
    process.exit(128 + (os.constants.signals[signal] || 0));
  }
  // Windows' statuses are 32-bit (0xC000013A after Ctrl-C); exitCode keeps
  // them whole.
  process.exitCode = code;
});
