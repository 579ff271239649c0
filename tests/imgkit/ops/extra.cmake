# The typed loops are compared bit for bit with value-by-value forms compiled
# here, which must not fuse multiply-adds either.
target_compile_options(imgkit_ops_typedloops_test PRIVATE -ffp-contract=off)
