// The file that the precompiled standard headers of the game and of its tests are built
// with (CMakeLists.txt, tests/CMakeLists.txt).
