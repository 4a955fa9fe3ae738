#include "sortdir/lister.cpp"
