# libFuzzer targets (clang only), built with GIT_MSG_FUZZ=ON.
