#!/usr/bin/env python3
"""Prints a key for each source given on stdin (one a line), as "KEY<TAB>FILE".

The key stands for everything clang-tidy's verdict on the file depends on: clang-tidy itself,
the .clang-tidy files it reads, and, for each compile command the build has for the file, the
command and the translation unit clang preprocesses from it with the comments kept (so NOLINT
markers count). The source and build folders' paths are left out of it, so clones in other
folders share keys.
  tidy_keys.py CLANG_TIDY BUILD_DIR SOURCE_DIR JOBS < FILES
"""

import concurrent.futures
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys


def tool_identity(tidy):
    """clang-tidy's version and binary, and the clang that preprocesses for it."""
    digest = hashlib.sha256()
    for command in ([tidy, "--version"], ["clang++", "--version"]):
        digest.update(subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout)
    with open(os.path.realpath(shutil.which(tidy)), "rb") as binary:
        digest.update(hashlib.sha256(binary.read()).digest())
    return digest.digest()


def config_files(file):
    """The .clang-tidy files of the file's folder and the folders above it."""
    folder = os.path.dirname(file)
    while True:
        candidate = os.path.join(folder, ".clang-tidy")
        if os.path.isfile(candidate):
            yield candidate
        parent = os.path.dirname(folder)
        if parent == folder:
            return
        folder = parent


def preprocessing_command(entry):
    """The compile command made into one that writes the preprocessed unit to stdout."""
    args = entry.get("arguments") or shlex.split(entry["command"])
    kept = []
    skip_next = False
    for arg in args[1:]:
        if skip_next:
            skip_next = False
        elif arg == "-o":
            skip_next = True
        elif arg != "-c" and arg != entry["file"]:
            kept.append(arg)
    return ["clang++", *kept, "-E", "-C", "-o", "-", entry["file"]]


class Keys:
    def __init__(self, tidy, build, source):
        self.build = os.path.realpath(build)
        self.source = os.path.realpath(source)
        self.identity = tool_identity(tidy)
        with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as db:
            self.entries = {}
            for entry in json.load(db):
                self.entries.setdefault(entry["file"], []).append(entry)

    def without_folders(self, data):
        return data.replace(self.build.encode(), b"<build>").replace(self.source.encode(), b"<source>")

    def key(self, file):
        """The file's key, or "none" where clang cannot preprocess it (clang-tidy will say why)."""
        try:
            return self.digest(file)
        except subprocess.CalledProcessError:
            return "none"

    def digest(self, file):
        digest = hashlib.sha256(self.identity)
        for config in config_files(file):
            with open(config, "rb") as text:
                digest.update(self.without_folders(config.encode()) + b"\0" + text.read())
        for entry in self.entries.get(file, []):
            command = preprocessing_command(entry)
            unit = subprocess.run(command, cwd=entry["directory"], check=True,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
            digest.update(self.without_folders(shlex.join(command).encode()) + b"\0")
            digest.update(self.without_folders(unit) + b"\0")
        return digest.hexdigest()


def main():
    tidy, build, source, jobs = sys.argv[1:5]
    keys = Keys(tidy, build, source)
    files = [line.strip() for line in sys.stdin if line.strip()]
    with concurrent.futures.ThreadPoolExecutor(int(jobs)) as pool:
        for file, key in zip(files, pool.map(keys.key, files)):
            print(f"{key}\t{file}")


if __name__ == "__main__":
    main()
