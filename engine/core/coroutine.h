#pragma once
// The standard coroutine names wherever the library ships them: Emscripten's libc++ still has them
// only under std::experimental, which its clang also accepts for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
