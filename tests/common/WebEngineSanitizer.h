#pragma once
// Include in exactly one source of a test executable that runs the browser
// engine: the engine's library frees some of its own objects with a size
// other than the one it allocated, which the address sanitizer would stop
// the test for. The check stays on in every other test executable.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
