# Unity builds: CMake compiles a target's files in batches, each batch one
# translation unit, so the Qt, GoogleTest and project headers are parsed once
# per batch instead of once per file.  It is most of a clean build's time.
# The price: names local to a file (anonymous namespace, static) must be
# unique within their target, or two files of one batch clash; a file that
# must stay alone gets SKIP_UNITY_BUILD_INCLUSION.  -DWZK_UNITY=OFF builds
# file by file (and checks that every file includes what it uses).
option(WZK_UNITY "Compile each library and test binary in batches of files" ON)
set(WZK_UNITY_BATCH 12 CACHE STRING "Files per unity batch")

# wzk_unity(TARGET...)
function(wzk_unity)
  if(NOT WZK_UNITY)
    return()
  endif()
  set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WZK_UNITY_BATCH})
endfunction()
