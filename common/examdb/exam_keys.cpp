/*
 * Turns a patient card into the keys of the secondary index files, through one table that opening,
 * adding and deleting all work from. Each row ties a file and its handle to a key function and its
 * orderings. Deleting rebuilds the key from the stored card to find the entry, so a key function
 * must give the same bytes for the same card every time.
 */
#include "common/examdb/exam_keys.h"

#include <cstring>

#include "common/examdb/patient_db.h"
#include "common/records/fiche_patient.h"

void makeTextKey(const char* field, size_t field_size, unsigned char* key, size_t key_size) {
  // Entries are stored and searched at the full key size, so the unused tail must hold fixed
  // bytes.
  memset(key, 0, key_size);
  size_t n = field_size < key_size ? field_size : key_size;
  for (size_t i = 0; i < n && field[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    // Only A to Z are folded, whatever the locale; accented bytes pass unchanged.
    key[i] = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
  }
}

uint32_t birthDateKey(const FichePatient& p) {
  // 5 March 1987 gives 19870305, so numeric order is date order.
  return p.BirthYear * 10000u + p.BirthMonth * 100u + p.BirthDay;
}

namespace {

// Numeric keys are the value's 4 bytes in the machine's order.
void putNumber(uint32_t v, unsigned char* key) { memcpy(key, &v, 4); }

void keyName(const FichePatient& p, unsigned char* k) { makeTextKey(p.Name, sizeof p.Name, k, NAME_KEY_SIZE); }
void keyFirstName(const FichePatient& p, unsigned char* k) {
  makeTextKey(p.FirstName, sizeof p.FirstName, k, NAME_KEY_SIZE);
}
void keyUserName(const FichePatient& p, unsigned char* k) {
  makeTextKey(p.userName, sizeof p.userName, k, NAME_KEY_SIZE);
}
// On a little-endian machine 256 is stored as 00 01 00 00 and would sort before 1 bytewise, hence
// the numeric comparison in this key's table row.
void keyDateExam(const FichePatient& p, unsigned char* k) { putNumber(p.dateExam, k); }
void keyBirthDate(const FichePatient& p, unsigned char* k) { putNumber(birthDateKey(p), k); }
void keyTypeExam(const FichePatient& p, unsigned char* k) { putNumber(p.typeExam, k); }
void keyProtocol(const FichePatient& p, unsigned char* k) {
  makeTextKey(p.protocolName, sizeof p.protocolName, k, PROTOCOL_KEY_SIZE);
}
void keyIDnumber(const FichePatient& p, unsigned char* k) {
  makeTextKey(p.IDnumber, sizeof p.IDnumber, k, ID_KEY_SIZE);
}

}  // namespace

// Rows must follow SecondaryId, which indexes this table. A row with a duplicate ordering is also
// deleted from differently: its key's whole set is rebuilt.
const SecondaryIndex secondary_index[SEC_COUNT] = {
    {"lastname.db", &dbp_lastname, NAME_KEY_SIZE, keyName, nullptr, compare_PatientName,
     "DB->put Name", "DB->c_get last Name", "DB->c_del last Name"},
    {"firstname.db", &dbp_firstname, NAME_KEY_SIZE, keyFirstName, nullptr, nullptr,
     "DB->put First Name", "DB->c_get first name", "DB->c_del first Name"},
    {"username.db", &dbp_username, NAME_KEY_SIZE, keyUserName, nullptr, compare_PatientNameUser,
     "DB->put User Name", "DB->c_get User Name", "DB->c_del User Name"},
    {"dateExam.db", &dbp_dateExam, 4, keyDateExam, compare_dateExam, nullptr, "DB->put examDate",
     "DB->c_get date exam", "DB->c_del date exam"},
    {"birthDate.db", &dbp_birthDate, 4, keyBirthDate, compare_dateExam, nullptr, "DB->put birthDate",
     "DB->c_get birthdate", "DB->c_del birthdate"},
    {"typeExam.db", &dbp_typeExam, 4, keyTypeExam, compare_typeExam, nullptr, "DB->put typeExam",
     "DB->c_get type exam", "DB->c_del type exam"},
    {"protocolName.db", &dbp_protocolName, PROTOCOL_KEY_SIZE, keyProtocol, nullptr, nullptr,
     "DB->put protocol Name", "DB->c_get protocol Name", "DB->c_del protocol Name"},
    {"IDnumber.db", &dbp_IDnumber, ID_KEY_SIZE, keyIDnumber, nullptr, nullptr, "DB->put ID number",
     "DB->c_get ID number", "DB->c_del ID number"},
};
