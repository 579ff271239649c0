# The typed loops are compared bit for bit with value-by-value forms compiled
# here, which must not fuse multiply-adds either.
set_source_files_properties(imgkit/ops/typedloops_test.cpp PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
