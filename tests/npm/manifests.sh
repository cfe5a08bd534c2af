#!/bin/sh
# manifests.sh TARBALLS VERSION: what the four packages' package.json say.
# Each has the project's VERSION; the launcher's package holds git-msg.js
# alone as its program and names each platform package as an optional
# dependency at exactly that version; each platform package has its os and
# cpu and holds its binary; none has an install script or a dependency of
# its own to fetch.
set -eu
scratch=$(mktemp -d "${TMPDIR:-/tmp}/git-msg-npm-manifests-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
for tarball in "$1"/git-msg-*.tgz; do
  mkdir "$scratch/$(basename "$tarball" .tgz)"
  tar -xzf "$tarball" -C "$scratch/$(basename "$tarball" .tgz)"
done
node - "$scratch" "$2" <<'EOF'
const fs = require('fs');
const path = require('path');
const [folder, version] = process.argv.slice(2);
const platforms = {
  'linux-arm64': {os: 'linux', cpu: 'arm64', binary: 'git-msg'},
  'linux-x64': {os: 'linux', cpu: 'x64', binary: 'git-msg'},
  'win32-x64': {os: 'win32', cpu: 'x64', binary: 'git-msg.exe'},
};
const failures = [];
const expect = (what, got, want) => {
  if (JSON.stringify(got) !== JSON.stringify(want)) {
    failures.push(`${what}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
  }
};
const read = (name) => {
  const root = path.join(folder, `${name}-${version}`, 'package');
  return {root, manifest: JSON.parse(fs.readFileSync(path.join(root, 'package.json'), 'utf8'))};
};
const entries = (root) => fs.readdirSync(root).sort();

const main = read('git-msg');
expect('git-msg: name', main.manifest.name, 'git-msg');
expect('git-msg: version', main.manifest.version, version);
expect('git-msg: bin', main.manifest.bin, {'git-msg': 'git-msg.js'});
expect('git-msg: files', entries(main.root), ['LICENSE', 'README.md', 'git-msg.js', 'package.json']);
expect('git-msg: optionalDependencies', main.manifest.optionalDependencies,
  Object.fromEntries(Object.keys(platforms).map((p) => [`@git-msg/${p}`, version])));
for (const [platform, want] of Object.entries(platforms)) {
  const {root, manifest} = read(`git-msg-${platform}`);
  expect(`${platform}: name`, manifest.name, `@git-msg/${platform}`);
  expect(`${platform}: version`, manifest.version, version);
  expect(`${platform}: os`, manifest.os, [want.os]);
  expect(`${platform}: cpu`, manifest.cpu, [want.cpu]);
  expect(`${platform}: files`, entries(root),
    [want.binary, 'LICENSE', 'NOTICES', 'README.md', 'package.json'].sort());
  expect(`${platform}: binary mode`, fs.statSync(path.join(root, want.binary)).mode & 0o777, 0o755);
}
for (const name of ['git-msg', ...Object.keys(platforms).map((p) => `git-msg-${p}`)]) {
  const {manifest} = read(name);
  for (const field of ['scripts', 'dependencies', 'peerDependencies', 'bundleDependencies', 'gypfile']) {
    expect(`${name}: ${field}`, manifest[field], undefined);
  }
}
if (failures.length) {
  for (const failure of failures) console.log(`FAIL: ${failure}`);
  process.exit(1);
}
console.log('ok: manifests');
EOF
