# Prints a built file's size. Run with cmake -DFILE=... -P ReportSize.cmake.
file(SIZE ${FILE} size)
get_filename_component(name ${FILE} NAME)
message(STATUS "${name}: ${size} bytes")
