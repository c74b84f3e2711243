// The shared precompiled header is built from this empty file.
