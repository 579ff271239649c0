// The machine the fuzz targets run on holds at most 512 MiB in one block.
// Past that, malloc and its kin return null, as a machine without the memory
// answers, and a reader must then refuse its file; operator new stops the run
// with ASan's out-of-memory report, a finding. A header may legally claim an
// image of gigabytes: that is no finding, failing to handle the null is. Half
// of libFuzzer's -malloc_limit_mb, so that the two blocks a header sizes (an
// image's values and its channel ranges) stay within -rss_limit_mb together.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=512"; }
