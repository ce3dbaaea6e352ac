      SUBROUTINE DSTINI
*     Empties the statistics kept in COMMON /DSTATS/.
      DOUBLE PRECISION   TOTAL
      INTEGER            NCALL, NSEEN
      COMMON             / DSTATS / TOTAL, NCALL, NSEEN
      TOTAL = 0.0D0
      NCALL = 0
      NSEEN = 0
      RETURN
      END
      SUBROUTINE DACCUM( N, X )
*     Adds the N elements of X to the statistics.
      INTEGER            N
      DOUBLE PRECISION   X( N )
      DOUBLE PRECISION   TOTAL
      INTEGER            NCALL, NSEEN
      COMMON             / DSTATS / TOTAL, NCALL, NSEEN
      INTEGER            I
      NCALL = NCALL + 1
      DO 10 I = 1, N
         TOTAL = TOTAL + X( I )
         NSEEN = NSEEN + 1
   10 CONTINUE
      RETURN
      END
      SUBROUTINE DSTGET( T, NC, NS )
*     The statistics: the sum, the number of calls and of elements.
      DOUBLE PRECISION   T
      INTEGER            NC, NS
      DOUBLE PRECISION   TOTAL
      INTEGER            NCALL, NSEEN
      COMMON             / DSTATS / TOTAL, NCALL, NSEEN
      T = TOTAL
      NC = NCALL
      NS = NSEEN
      RETURN
      END
