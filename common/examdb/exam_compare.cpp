// Orderings of the exam index. The duplicate orderings of the last-name and
// operator files read both examinations' cards from the primary file.
#include <strings.h>

#include <cstdint>
#include <cstring>

#include "common/examdb/exam_keys.h"
#include "common/examdb/patient_db.h"
#include "common/records/fiche_patient.h"

const DupOrder* dup_order = nullptr;

namespace {

uint32_t numberOf(const DBT* d) {
  uint32_t v = 0;
  memcpy(&v, d->data, d->size < 4 ? d->size : 4);
  return v;
}

// A card by its file name; false when it cannot be fetched.
bool fetchCard(const DBT* name, FichePatient* card) {
  if (!dbp_patient) return false;
  uint8_t bytes[kFichePatientSize];
  DBT key;
  memset(&key, 0, sizeof key);
  key.data = name->data;
  key.size = name->size;
  DBT data;
  memset(&data, 0, sizeof data);
  data.data = bytes;
  data.ulen = sizeof bytes;
  data.flags = DB_DBT_USERMEM;
  return dbp_patient->get(dbp_patient, nullptr, &key, &data, 0) == 0 &&
         decodeFichePatient(bytes, data.size, *card);
}

// Two items of a set being put back: their order as read. False when
// either is not one of them.
bool orderAsRead(const DBT* a, const DBT* b, int* result) {
  if (!dup_order) return false;
  auto x = dup_order->find(std::string_view(static_cast<const char*>(a->data), a->size));
  if (x == dup_order->end()) return false;
  auto y = dup_order->find(std::string_view(static_cast<const char*>(b->data), b->size));
  if (y == dup_order->end()) return false;
  *result = x->second < y->second ? -1 : x->second > y->second ? 1 : 0;
  return true;
}

// File names ignoring case; names that differ only in case still differ, so
// two examinations are never taken for one.
int compareFileNames(const DBT* a, const DBT* b) {
  size_t n = a->size < b->size ? a->size : b->size;
  int c = strncasecmp(static_cast<const char*>(a->data), static_cast<const char*>(b->data), n);
  if (c != 0) return c;
  c = memcmp(a->data, b->data, n);
  if (c != 0) return c;
  return a->size < b->size ? -1 : a->size > b->size ? 1 : 0;
}

bool sameName(const DBT* a, const DBT* b) {
  return a->size == b->size && memcmp(a->data, b->data, a->size) == 0;
}

}  // namespace

int compare_dateExam(DB*, const DBT* a, const DBT* b) {
  uint32_t x = numberOf(a), y = numberOf(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

int compare_typeExam(DB* dbp, const DBT* a, const DBT* b) { return compare_dateExam(dbp, a, b); }

int compare_PatientName(DB* dbp, const DBT* a, const DBT* b) {
  if (sameName(a, b)) return 0;
  int order = 0;
  if (orderAsRead(a, b, &order)) return order;
  FichePatient pa, pb;
  if (!fetchCard(a, &pa)) {
    dbp->errx(dbp, "compare_PatientName a: dbp->get Patient Name");
    return compareFileNames(a, b);
  }
  if (!fetchCard(b, &pb)) {
    dbp->errx(dbp, "compare_PatientName b:dbp->get Patient Name");
    return compareFileNames(a, b);
  }
  int c = strncasecmp(pa.FirstName, pb.FirstName, sizeof pa.FirstName);
  if (c != 0) return c;
  if (pa.dateExam != pb.dateExam) return pa.dateExam < pb.dateExam ? -1 : 1;
  return compareFileNames(a, b);
}

int compare_PatientNameUser(DB* dbp, const DBT* a, const DBT* b) {
  if (sameName(a, b)) return 0;
  int order = 0;
  if (orderAsRead(a, b, &order)) return order;
  FichePatient pa, pb;
  if (!fetchCard(a, &pa)) {
    dbp->errx(dbp, "compare_PatientNameUser 1 dbp->get User Name");
    return compareFileNames(a, b);
  }
  if (!fetchCard(b, &pb)) {
    dbp->errx(dbp, "compare_PatientNameUser 2 dbp->get User Name");
    return compareFileNames(a, b);
  }
  int c = strncasecmp(pa.Name, pb.Name, sizeof pa.Name);
  if (c != 0) return c;
  c = strncmp(pa.FirstName, pb.FirstName, sizeof pa.FirstName);
  if (c != 0) return c;
  return compareFileNames(a, b);
}
