#pragma once
// System calls that a unit test makes fail on purpose, where nothing real
// fails on demand: a close that reports a delayed write error, a getrandom
// interrupted by a signal or giving the same bytes every time. Where the linker can wrap a symbol (GNU ld, gold,
// lld), the unit test binary is linked with --wrap=close and
// --wrap=getrandom, so that the library's calls reach the wrappers in
// failing_calls.cc; they do what the real call does unless a test armed
// them. Elsewhere CanFailCalls() is false and such tests skip.

#include <string>

namespace gitmsg::test_support {

bool CanFailCalls();

// While it lives, each close of a descriptor open on the file at `path`
// closes it and then fails with `errnum`, as a close on NFS or over quota
// reports a write that did not reach the disk.
class FailingClose {
 public:
  FailingClose(std::string path, int errnum);
  ~FailingClose();
  FailingClose(const FailingClose&) = delete;
  FailingClose& operator=(const FailingClose&) = delete;

  int failures() const;
};

// While it lives, the first `interruptions` calls to getrandom fail with
// EINTR, as when a signal arrives before any byte was given; later calls
// reach the real one.
class InterruptedGetrandom {
 public:
  explicit InterruptedGetrandom(int interruptions);
  ~InterruptedGetrandom();
  InterruptedGetrandom(const InterruptedGetrandom&) = delete;
  InterruptedGetrandom& operator=(const InterruptedGetrandom&) = delete;

  int calls() const;  // interrupted ones included
};

// While it lives, getrandom fills its buffer with zeros, as a source that
// gives the same bytes every time, so every name drawn is the same.
class ConstantGetrandom {
 public:
  ConstantGetrandom();
  ~ConstantGetrandom();
  ConstantGetrandom(const ConstantGetrandom&) = delete;
  ConstantGetrandom& operator=(const ConstantGetrandom&) = delete;
};

}  // namespace gitmsg::test_support
