# Makes the Debian package in the directory `binary` as a user makes it from the source
# tree `source`: the release preset, built and packed by `cpack`. Where the README's first
# command has built the release preset, that build is packed, once the configure and build
# steps of that command have brought it up to date (with nothing to do when it is), so that
# the package holds the program that command made and nothing is built twice. Without it
# the release preset is configured in `binary`, as on a machine without GoogleTest and
# Google Benchmark, and built there. The build is packed twice, the second time into
# `binary`/again, so that the tests can see that two packages of one build are the same
# bytes. A package of an earlier run goes first, so that the tests never look at a stale
# one; the file release_build names the build the package came from.
# Run: cmake -D source=... -D binary=... -D cpack=... -P release_package.cmake
file(GLOB earlier ${binary}/*.deb ${binary}/again/*.deb ${binary}/release_build)
if(earlier)
  file(REMOVE ${earlier})
endif()

# The release preset's build directory, as the presets file gives it.
file(READ ${source}/CMakePresets.json presets)
string(JSON count LENGTH ${presets} configurePresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name GET ${presets} configurePresets ${index} name)
  if(name STREQUAL "release")
    string(JSON release GET ${presets} configurePresets ${index} binaryDir)
  endif()
endforeach()
string(REPLACE "\${sourceDir}" ${source} release ${release})

if(EXISTS ${release}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset release WORKING_DIRECTORY ${source} COMMAND_ERROR_IS_FATAL ANY)
else()
  set(release ${binary})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${source} --preset release -B ${release}
            -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${release} -j2 COMMAND_ERROR_IS_FATAL ANY)
foreach(directory ${binary} ${binary}/again)
  execute_process(COMMAND ${cpack} -G DEB --config ${release}/CPackConfig.cmake -B ${directory} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(WRITE ${binary}/release_build ${release})
