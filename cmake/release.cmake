# Settings that make the Release binary start fast.
