// The boss of each stage; a stage number outside 1..6 fights the empty boss.
#include "stage/boss.h"
#include "stage/bosses/logion.h"
#include "stage/bosses/zechariah.h"
#include "stage/bosses/zend.h"
#include "stage/bosses/zephaniah.h"
#include "stage/bosses/zoan.h"
#include "stage/bosses/zohar.h"

Boss* createBoss(int stage) {
  switch (stage) {
    case 1:
      return new ZoharBoss();
    case 2:
      return new ZechariahBoss();
    case 3:
      return new ZoanBoss();
    case 4:
      return new ZephaniahBoss();
    case 5:
      return new ZendBoss();
    case 6:
      return new LogionBoss();
    default:
      return new EmptyBoss();
  }
}
