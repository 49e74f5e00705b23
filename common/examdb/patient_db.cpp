#include "common/examdb/patient_db.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/examdb/exam_keys.h"
#include "common/records/fiche_patient.h"
#include "platform/devroot.h"

DB* dbp_patient = nullptr;
DB* dbp_lastname = nullptr;
DB* dbp_firstname = nullptr;
DB* dbp_username = nullptr;
DB* dbp_dateExam = nullptr;
DB* dbp_birthDate = nullptr;
DB* dbp_typeExam = nullptr;
DB* dbp_protocolName = nullptr;
DB* dbp_IDnumber = nullptr;

namespace {

// Orders in which the secondaries are filled and cleaned.
const SecondaryId kPutOrder[] = {SEC_LASTNAME,  SEC_FIRSTNAME,   SEC_USERNAME,
                                 SEC_DATE_EXAM, SEC_BIRTH_DATE,  SEC_TYPE_EXAM,
                                 SEC_ID_NUMBER, SEC_PROTOCOL_NAME};
const SecondaryId kDeleteOrder[] = {SEC_PROTOCOL_NAME, SEC_TYPE_EXAM, SEC_BIRTH_DATE,
                                    SEC_DATE_EXAM,     SEC_USERNAME,  SEC_FIRSTNAME,
                                    SEC_LASTNAME,      SEC_ID_NUMBER};

DBT dbt(void* data, unsigned size) {
  DBT d;
  memset(&d, 0, sizeof d);
  d.data = data;
  d.size = size;
  return d;
}

void report(DB* dbp, int ret, const char* text) {
  if (dbp)
    dbp->err(dbp, ret, "%s", text);
  else
    fprintf(stderr, "%s: index file not open\n", text);
}

// Creates and opens one file of the index; the handle stays null on failure.
DB* openIndexFile(const std::string& folder, const char* file, const SecondaryIndex* sec,
                  const char* create_error, const char* open_error) {
  DB* dbp = nullptr;
  int ret = db_create(&dbp, nullptr, 0);
  if (ret != 0) {
    fprintf(stderr, "%s: %s\n", create_error, db_strerror(ret));
    return nullptr;
  }
  if (sec) {
    if (sec->dup_compare && (ret = dbp->set_dup_compare(dbp, sec->dup_compare)) != 0)
      dbp->err(dbp, ret, "dbp->set_dup_compare");
    if ((ret = dbp->set_flags(dbp, DB_DUP | DB_DUPSORT)) != 0)
      dbp->err(dbp, ret, sec->dup_compare == compare_PatientName ? "set_flags: DB_DUP" : "set_flags: DB_RECNUM");
    if (sec->bt_compare && (ret = dbp->set_bt_compare(dbp, sec->bt_compare)) != 0)
      dbp->err(dbp, ret, "dbp->compare");
  }
  // Each file has its own cache: large enough that the orderings, which read
  // cards from the primary, do not go to the disk for every comparison.
  if ((ret = dbp->set_cachesize(dbp, 0, sec ? 2u << 20 : 8u << 20, 1)) != 0)
    dbp->err(dbp, ret, "dbp->set_cachesize");
  std::string path = folder + "/" + file;
  ret = dbp->open(dbp, nullptr, path.c_str(), nullptr, DB_BTREE, DB_CREATE, 0666);
  if (ret != 0) {
    dbp->err(dbp, ret, "%s", open_error);
    // A handle whose open failed can only be closed.
    dbp->close(dbp, 0);
    return nullptr;
  }
  return dbp;
}

// Reads one card from the primary file; false when it is not there.
bool getCard(const char* name, FichePatient* card) {
  uint8_t bytes[kFichePatientSize];
  DBT key = dbt(const_cast<char*>(name), EXAM_FILE_SIZE);
  DBT data = dbt(bytes, 0);
  data.ulen = sizeof bytes;
  data.flags = DB_DBT_USERMEM;
  return dbp_patient && dbp_patient->get(dbp_patient, nullptr, &key, &data, 0) == 0 &&
         decodeFichePatient(bytes, data.size, *card);
}

// A file ordered by the library: the exact key and file name pair is found
// and deleted.
int deleteExactPair(const SecondaryIndex& sec, DB* dbp, DBT* key, const char* name) {
  DBC* cursor = nullptr;
  int ret = dbp->cursor(dbp, nullptr, &cursor, 0);
  if (ret != 0) {
    dbp->err(dbp, ret, "DB->cursor");
    return -1;
  }
  DBT data = dbt(const_cast<char*>(name), EXAM_FILE_SIZE);
  int result = 0;
  ret = cursor->get(cursor, key, &data, DB_GET_BOTH);
  if (ret != 0) {
    dbp->err(dbp, ret, "%s", sec.get_error);
  } else if ((ret = cursor->del(cursor, 0)) != 0) {
    dbp->err(dbp, ret, "%s", sec.del_error);
    result = -1;
  }
  if ((ret = cursor->close(cursor)) != 0) {
    dbp->err(dbp, ret, "DBcursor->close");
    return -1;
  }
  return result;
}

// A file whose duplicates are ordered by the cards: the library keeps copies
// of removed items inside large duplicate sets to find its way, and those
// copies would name examinations whose cards are gone, so the ordering could
// no longer be followed. The key's set is rebuilt instead: every other
// duplicate is read, the key removed whole and the others put back.
int rebuildWithout(const SecondaryIndex& sec, DB* dbp, DBT* key, const char* name) {
  DBC* cursor = nullptr;
  int ret = dbp->cursor(dbp, nullptr, &cursor, 0);
  if (ret != 0) {
    dbp->err(dbp, ret, "DB->cursor");
    return -1;
  }
  std::vector<std::string> others;
  bool found = false;
  // The cursor points its key at the library's memory: keep ours intact.
  DBT at = dbt(key->data, key->size);
  DBT data = dbt(nullptr, 0);
  ret = cursor->get(cursor, &at, &data, DB_SET);
  if (ret != 0) dbp->err(dbp, ret, "%s", sec.get_error);
  for (; ret == 0; ret = cursor->get(cursor, &at, &data, DB_NEXT_DUP)) {
    if (data.size == EXAM_FILE_SIZE && memcmp(data.data, name, EXAM_FILE_SIZE) == 0)
      found = true;
    else
      others.emplace_back(static_cast<const char*>(data.data), data.size);
  }
  int result = 0;
  if (ret != DB_NOTFOUND) {
    dbp->err(dbp, ret, "%s", sec.get_error);
    result = -1;
  }
  if ((ret = cursor->close(cursor)) != 0) {
    dbp->err(dbp, ret, "DBcursor->close");
    return -1;
  }
  if (result != 0 || !found) return result;

  // The set was read in the cards' order: while the key is removed (the
  // library walks the set, comparing) and the others are put back, they
  // compare by that position and no card is read again.
  DupOrder positions;
  positions.reserve(others.size());
  for (size_t i = 0; i < others.size(); ++i) positions.emplace(others[i], int(i));
  dup_order = &positions;
  if ((ret = dbp->del(dbp, nullptr, key, 0)) != 0) {
    dbp->err(dbp, ret, "%s", sec.del_error);
    dup_order = nullptr;
    return -1;
  }
  for (std::string& other : others) {
    DBT d = dbt(other.data(), static_cast<unsigned>(other.size()));
    if ((ret = dbp->put(dbp, nullptr, key, &d, 0)) != 0) {
      dbp->err(dbp, ret, "%s", sec.put_error);
      result = -1;
    }
  }
  dup_order = nullptr;
  return result;
}

// Removes the examination's entry from one secondary file.
int deleteFromSecondary(const SecondaryIndex& sec, const FichePatient& card, const char* name) {
  DB* dbp = *sec.handle;
  if (!dbp) {
    report(nullptr, 0, sec.get_error);
    return -1;
  }
  unsigned char key_bytes[EXAM_KEY_MAX];
  sec.make_key(card, key_bytes);
  DBT key = dbt(key_bytes, sec.key_size);
  return sec.dup_compare ? rebuildWithout(sec, dbp, &key, name) : deleteExactPair(sec, dbp, &key, name);
}

}  // namespace

int init(const char* directory) {
  closeDB();  // a handle left open by an interrupted save is not reused
  const std::string folder = platform::devicePath(directory);
  int opened = 0;
  dbp_patient = openIndexFile(folder, "patient.db", nullptr, "DB->put", "DB->put");
  opened += dbp_patient != nullptr;
  for (const SecondaryIndex& sec : secondary_index) {
    const char* open_error = &sec == &secondary_index[SEC_FIRSTNAME] ? "dbp->open fisrtname.db" : "dbp->open";
    *sec.handle = openIndexFile(folder, sec.file, &sec, "db_create", open_error);
    opened += *sec.handle != nullptr;
  }
  return opened == 1 + SEC_COUNT ? 0 : -1;
}

int add_patient2(const FichePatient* patient) {
  uint8_t card[kFichePatientSize];
  encodeFichePatient(*patient, card);
  char name[EXAM_FILE_SIZE];
  memcpy(name, patient->fileExam, EXAM_FILE_SIZE);
  if (!dbp_patient) {
    report(nullptr, 0, "DB->put primary key");
    return -1;
  }
  DBT key = dbt(name, EXAM_FILE_SIZE);
  DBT data = dbt(card, kFichePatientSize);
  int ret = dbp_patient->put(dbp_patient, nullptr, &key, &data, DB_NOOVERWRITE);
  if (ret != 0) {
    dbp_patient->err(dbp_patient, ret, "DB->put primary key");
    return ret;
  }
  int result = 0;
  for (SecondaryId id : kPutOrder) {
    const SecondaryIndex& sec = secondary_index[id];
    unsigned char key_bytes[EXAM_KEY_MAX];
    sec.make_key(*patient, key_bytes);
    DBT skey = dbt(key_bytes, sec.key_size);
    DBT sdata = dbt(name, EXAM_FILE_SIZE);
    DB* dbp = *sec.handle;
    ret = dbp ? dbp->put(dbp, nullptr, &skey, &sdata, 0) : -1;
    if (ret != 0) {
      report(dbp, ret, sec.put_error);
      if (id == SEC_LASTNAME)
        printf("patient_add.last_name : %.*s, exam : %.*s\n", int(sizeof patient->Name), patient->Name,
               int(EXAM_FILE_SIZE), name);
      if (result == 0) result = ret;
    }
  }
  return result;
}

bool isExamListed(const char* fileExam) {
  char name[EXAM_FILE_SIZE] = {};
  memcpy(name, fileExam, strnlen(fileExam, EXAM_FILE_SIZE));
  FichePatient card{};
  return getCard(name, &card);
}

int deleteDB_Exam(const char* fileExam) {
  char name[EXAM_FILE_SIZE] = {};
  memcpy(name, fileExam, strnlen(fileExam, EXAM_FILE_SIZE));
  if (!dbp_patient) {
    report(nullptr, 0, "Fin DB->get");
    return -1;
  }
  FichePatient card{};
  if (!getCard(name, &card)) {
    dbp_patient->err(dbp_patient, DB_NOTFOUND, "Fin DB->get");
    return -1;
  }
  for (SecondaryId id : kDeleteOrder)
    if (deleteFromSecondary(secondary_index[id], card, name) != 0) return -1;
  DBT key = dbt(name, EXAM_FILE_SIZE);
  int ret = dbp_patient->del(dbp_patient, nullptr, &key, 0);
  if (ret != 0) {
    dbp_patient->err(dbp_patient, ret, "DB->del");
    return -1;
  }
  return 0;
}

int closeDB() {
  DB** order[] = {&dbp_protocolName, &dbp_typeExam, &dbp_birthDate,
                  &dbp_dateExam,     &dbp_username, &dbp_firstname,
                  &dbp_IDnumber,     &dbp_lastname, &dbp_patient};
  int result = 0;
  for (DB** h : order) {
    if (!*h) continue;
    int ret = (*h)->close(*h, 0);
    *h = nullptr;
    if (ret != 0) {
      fprintf(stderr, "DB->close: %s\n", db_strerror(ret));
      result = ret;
    }
  }
  return result;
}
