// std::function, for headers that hold a callback. <functional> brings much more than the
// wrapper (searchers with their hash tables, algorithms: about 17,000 lines in every file that
// sees it); GCC's library keeps the wrapper in a header of its own, taken where it is there.
#pragma once

#if __has_include(<bits/std_function.h>)
#include <bits/std_function.h>
#else
#include <functional>
#endif
