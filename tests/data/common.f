      SUBROUTINE INIT
      REAL A, B
      INTEGER N
      COMMON /BLK/ A, N
      A = 1.0
      END
