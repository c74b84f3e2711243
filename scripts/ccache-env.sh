# Sourced by the build scripts: the compiler cache hashes paths relative to the clone
# and accepts the precompiled headers, so clones in other folders share its entries.
CCACHE_BASEDIR="$(pwd)"
export CCACHE_BASEDIR
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
