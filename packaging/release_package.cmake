# Makes the Debian package in the directory `binary` as a user makes it from the source
# tree `source`: the release preset, configured as on a machine without GoogleTest and
# Google Benchmark, built, and packed by `cpack`. A package of an earlier run goes first,
# so that the tests never look at a stale one.
# Run: cmake -D source=... -D binary=... -D cpack=... -P release_package.cmake
file(GLOB earlier ${binary}/*.deb)
if(earlier)
  file(REMOVE ${earlier})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${source} --preset release -B ${binary}
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${binary} -j2 COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${cpack} -G DEB WORKING_DIRECTORY ${binary} COMMAND_ERROR_IS_FATAL ANY)
