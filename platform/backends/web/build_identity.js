// Which build this script is, stamped in after the link (cmake/stamp_build.py)
// into the game's WebAssembly too: the page starts the game only from a
// WebAssembly of the same build.
Module['falvikBuild'] = '@FALVIK_BUILD@';
