#pragma once
// The one entry of the readers module (quenmark_readers.so): the adapter of
// an interface by its readerName, or null. Programs that link the adapters
// themselves hand this function to XAReaderModule::setBuiltInFactory.
extern "C" void *quenmark_readers_reader(const char *name);
// The program's version the module was built with: a module of another
// build is not used (the interfaces' structs may differ).
extern "C" const char *quenmark_readers_version();
