// The machine the fuzz targets run on holds at most 1 GiB in one allocation,
// as libFuzzer's -malloc_limit_mb in the fuzz runs says. Past that, malloc
// and its kin return null, the way a machine without the memory answers, and
// a reader must then refuse its file; operator new still stops the run with
// ASan's out-of-memory report, a finding. A header may legally claim an image
// of gigabytes: that is not a finding, failing to handle the null is.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=1024"; }
