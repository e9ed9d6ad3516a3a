// The file the test binaries' precompiled headers are built with (tests/CMakeLists.txt).
