#include "settings/address_book.h"

void OpenAddressBook() {}
