// The address book window.
#pragma once

// Placeholder until the address book is built: the Address Book command (no busy or watch check).
void OpenAddressBook();
