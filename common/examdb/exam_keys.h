// How each secondary file of the exam index is keyed from a patient card.
#pragma once
#include <db.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct FichePatient;

// Longest key of any secondary file.
constexpr size_t EXAM_KEY_MAX = 50;

struct SecondaryIndex {
  const char* file;
  DB** handle;
  unsigned key_size;
  // Fills key_size bytes from the card.
  void (*make_key)(const FichePatient& p, unsigned char* key);
  int (*bt_compare)(DB*, const DBT*, const DBT*);   // null: library order
  int (*dup_compare)(DB*, const DBT*, const DBT*);  // null: library order
  const char* put_error;
  const char* get_error;
  const char* del_error;
};

enum SecondaryId {
  SEC_LASTNAME, SEC_FIRSTNAME, SEC_USERNAME, SEC_DATE_EXAM, SEC_BIRTH_DATE,
  SEC_TYPE_EXAM, SEC_PROTOCOL_NAME, SEC_ID_NUMBER, SEC_COUNT
};

// In the order the files are opened.
extern const SecondaryIndex secondary_index[SEC_COUNT];

// A character key: the field's bytes up to its width (a full-width field has
// no zero), zero-padded to the key size and lower-cased.
void makeTextKey(const char* field, size_t field_size, unsigned char* key, size_t key_size);
// Birth date as year * 10000 + month * 100 + day.
uint32_t birthDateKey(const FichePatient& p);

// While a duplicate set is put back after a delete: each remaining item's
// position in the order the set was read in, by its 20-byte file name. That
// order is the cards' order, so two items of the set compare by position
// without reading their cards again (null otherwise).
using DupOrder = std::unordered_map<std::string_view, int>;
extern const DupOrder* dup_order;
